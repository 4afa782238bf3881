/*
 * Gathers fixed strings that the game compares, looks up or connects with, so that code shares one
 * spelling. The macros at the top feed some of the class's members, and each keeps its default
 * unless the build defines it. The members are C strings: comparing one with a std::string
 * compares the text, as stage_run.cpp does with scene names, while == between two plain pointers
 * would compare addresses.
 */
#pragma once

// Build settings. Each may be given on the compiler command line (-DQUILLFIRE_...="...") for a
// release build; the values here are the ones used otherwise.
#ifndef QUILLFIRE_PRIVACY_POLICY_URL
#define QUILLFIRE_PRIVACY_POLICY_URL "https://quillfire.example/privacy"
#endif
#ifndef QUILLFIRE_ADS_ANDROID_APP_ID
// Each identifier falls back on its own, so a build that defines only some of them mixes its own
// values with these defaults. A value given on the command line has to arrive with its quotes,
// since it is used as a string literal.
#define QUILLFIRE_ADS_ANDROID_APP_ID "quillfire-android-app"
#endif
#ifndef QUILLFIRE_ADS_ANDROID_REWARDED_ID
#define QUILLFIRE_ADS_ANDROID_REWARDED_ID "quillfire-android-rewarded"
#endif
#ifndef QUILLFIRE_ADS_ANDROID_INTERSTITIAL_ID
#define QUILLFIRE_ADS_ANDROID_INTERSTITIAL_ID "quillfire-android-interstitial"
#endif
#ifndef QUILLFIRE_ADS_IOS_APP_ID
#define QUILLFIRE_ADS_IOS_APP_ID "quillfire-ios-app"
#endif
#ifndef QUILLFIRE_ADS_IOS_REWARDED_ID
#define QUILLFIRE_ADS_IOS_REWARDED_ID "quillfire-ios-rewarded"
#endif
#ifndef QUILLFIRE_ADS_IOS_INTERSTITIAL_ID
#define QUILLFIRE_ADS_IOS_INTERSTITIAL_ID "quillfire-ios-interstitial"
#endif

#ifndef QUILLFIRE_BACKEND_URL
// The default is the loopback address, which means the device the game itself runs on; a backend
// on another machine is reached only when this is defined.
#define QUILLFIRE_BACKEND_URL "http://127.0.0.1:47615"
#endif
#ifndef QUILLFIRE_DEBUG_PASSWORD
#define QUILLFIRE_DEBUG_PASSWORD "quillfire-debug"
#endif
#ifndef QUILLFIRE_STORE_ADDRESS
#define QUILLFIRE_STORE_ADDRESS "https://store.quillfire.example/details"
#endif

// The game-wide string constants.
class ConstantsManager {
public:
    // Input commands sent over the local command bus.
    static constexpr const char* MoveLeftDown = "MoveLeftDown";
    // Movement, jumping and firing have a Down and an Up command each; Grenade has one command and
    // no release.
    static constexpr const char* MoveLeftUp = "MoveLeftUp";
    static constexpr const char* MoveRightDown = "MoveRightDown";
    static constexpr const char* MoveRightUp = "MoveRightUp";
    static constexpr const char* JumpDown = "JumpDown";
    static constexpr const char* JumpUp = "JumpUp";
    static constexpr const char* FireUp = "FireUp";
    static constexpr const char* FireDown = "FireDown";
    static constexpr const char* Grenade = "Grenade";

    // Entity tags.
    static constexpr const char* PlayerTag = "Player";
    // Some tags begin with another one, so they have to be compared whole: a prefix test for
    // Player would also take PlayerBullet and PlayerFeet.
    static constexpr const char* PlayerBulletTag = "PlayerBullet";
    static constexpr const char* SpringTag = "Spring";
    static constexpr const char* PlayerFeetTag = "PlayerFeet";
    static constexpr const char* KillerTag = "Killer";
    static constexpr const char* EnemyBulletTag = "EnemyBullet";
    static constexpr const char* EnemyTag = "Enemy";

    // Animation parameter names.
    static constexpr const char* RunAnimator = "Run";
    static constexpr const char* IsGroundedAnimator = "IsGrounded";
    static constexpr const char* ThrowAnimator = "Throw";
    // The text is Blank, not ThrowBlank; the other members of this group are named after their
    // text plus Animator.
    static constexpr const char* ThrowBlankAnimator = "Blank";
    static constexpr const char* ClimbAnimator = "Climb";
    static constexpr const char* IsLadderedAnimator = "IsLaddered";
    static constexpr const char* IdleAnimator = "Idle";
    static constexpr const char* AttackAnimator = "Attack";
    static constexpr const char* FireAnimator = "Fire";
    static constexpr const char* ActivateAnimator = "Activate";
    static constexpr const char* JumpAnimator = "Jump";
    static constexpr const char* DestroyAnimator = "Destroy";
    static constexpr const char* OpenAnimator = "Open";
    static constexpr const char* CloseAnimator = "Close";
    static constexpr const char* ShowAnimator = "Show";
    static constexpr const char* HideAnimator = "Hide";

    // Scene names.
    static constexpr const char* TitleScene = "TitleScene";
    // Also what a UI script writes after wait-scene: the runner compares the current scene's name
    // with that word exactly, case included.
    static constexpr const char* MenuScene = "MenuScene";
    static constexpr const char* GameScene = "GameScene";
    static constexpr const char* TutorialScene = "TutorialScene";
    // A run that starts in this scene never goes straight to a stage, even with a world or stage
    // given, because DirectStart turns it down first.
    static constexpr const char* MultiplayerScene = "MultiplayerScene";

    // Backend key of the player data JSON, file and table names.
    static constexpr const char* CloudPlayerDataKey = "PlayerData";
    // These names lead to stored data; with a changed one, what was saved under the old name is no
    // longer found.
    static constexpr const char* PlayerDataName = "Quillfire.dat";
    static constexpr const char* DatabaseName = "QuillfireDB.db";
    static constexpr const char* ArmoryDatabase = "Armory";
    static constexpr const char* ArmoryAmmoDatabase = "ArmoryAmmo";
    static constexpr const char* ArmoryCostDatabase = "ArmoryCost";
    static constexpr const char* ArmoryDamageDatabase = "ArmoryDamage";

    // Device preference keys.
    static constexpr const char* IsBgmMuted = "IsBgmMuted";
    static constexpr const char* IsSfxMuted = "IsSfxMuted";
    static constexpr const char* IsGraphicsHigh = "IsGraphicsHigh";
    static constexpr const char* HasChoseGraphics = "HasChoseGraphics";

    static constexpr const char* PrivacyPolicyURL = QUILLFIRE_PRIVACY_POLICY_URL;

    // The game backend's address; the debug panel's password; the store's application page
    // (the application identifier goes in its "id" query key).
    static constexpr const char* BackendUrl = QUILLFIRE_BACKEND_URL;
    static constexpr const char* DebugPassword = QUILLFIRE_DEBUG_PASSWORD;
    // The default has no query part yet, so the "id" key and its value have to be added to it.
    static constexpr const char* StoreAddress = QUILLFIRE_STORE_ADDRESS;

    // Leaderboard names.
    static constexpr const char* EnemyKillsLeaderboard = "EnemyKills";
    static constexpr const char* RescuesLeaderboard = "Rescues";
    static constexpr const char* CoinsLeaderboard = "Coins";

    static constexpr const char* LocalPlayerId = "LocalPlayerId";

    // Advertising service identifiers, release set.
    static constexpr const char* AdsAndroidAppId = QUILLFIRE_ADS_ANDROID_APP_ID;
    static constexpr const char* AdsAndroidRewardedVideoId = QUILLFIRE_ADS_ANDROID_REWARDED_ID;
    static constexpr const char* AdsAndroidInterstitialId = QUILLFIRE_ADS_ANDROID_INTERSTITIAL_ID;
    static constexpr const char* AdsIosAppId = QUILLFIRE_ADS_IOS_APP_ID;
    static constexpr const char* AdsIosRewardedVideoId = QUILLFIRE_ADS_IOS_REWARDED_ID;
    static constexpr const char* AdsIosInterstitialId = QUILLFIRE_ADS_IOS_INTERSTITIAL_ID;

    // Advertising service identifiers, test set (debug builds).
    static constexpr const char* AdsTestAndroidAppId = "quillfire-test-android-app";
    // Plain literals with no macro behind them, so build settings meant for a release cannot
    // change the test set.
    static constexpr const char* AdsTestAndroidRewardedVideoId = "quillfire-test-android-rewarded";
    static constexpr const char* AdsTestAndroidInterstitialId = "quillfire-test-android-interstitial";
    static constexpr const char* AdsTestIosAppId = "quillfire-test-ios-app";
    static constexpr const char* AdsTestIosRewardedVideoId = "quillfire-test-ios-rewarded";
    static constexpr const char* AdsTestIosInterstitialId = "quillfire-test-ios-interstitial";
};
