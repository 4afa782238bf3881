/*
 * Runs one set of storage checks against two database kinds, SQLite and Postgres, through the
 * `storage` pointer of the StorageTest fixture. Tests that need a player create the account first,
 * then write sessions, user data or statistics under its id and read them back through the same
 * interface. Times are plain integers handed in by the test, so expiry is checked without waiting.
 * The last test opens a second storage with openAgain to see what the first one wrote.
 */
#include <string>
#include <vector>

#include "tests/backend/storage_fixture.h"

namespace {
using services::AccountLogin;

TEST_P(StorageTest, ALoginMakesItsAccountOnceAndFindsItAfterwards) {
    // With the create flag false, an unknown login gives back an empty player id and stores
    // nothing, so P1 must still be missing afterwards.
    EXPECT_TRUE(storage->FindOrCreateAccount("social", "ann", "P1", false, 100).playerId.empty());
    EXPECT_FALSE(storage->AccountExists("P1"));

    const AccountLogin made = storage->FindOrCreateAccount("social", "ann", "P1", true, 100);
    EXPECT_EQ(made.playerId, "P1");
    EXPECT_TRUE(made.created);
    EXPECT_TRUE(storage->AccountExists("P1"));

    // The kind and external id are known by now, so the stored P1 wins over the proposed P2, and
    // P2 must not be left behind as an account of its own.
    const AccountLogin again = storage->FindOrCreateAccount("social", "ann", "P2", true, 200);
    EXPECT_EQ(again.playerId, "P1");
    EXPECT_FALSE(again.created);
    EXPECT_FALSE(storage->AccountExists("P2"));

    // The same external id under another kind of login is another account.
    EXPECT_EQ(storage->FindOrCreateAccount("device", "ann", "P3", true, 300).playerId, "P3");
}

TEST_P(StorageTest, SessionsAreFoundByDigestUntilDeletedOrExpired) {
    storage->FindOrCreateAccount("social", "ann", "P1", true, 0);
    storage->SaveSession("digest-a", {"P1", 1000});
    storage->SaveSession("digest-b", {"P1", 2000});
    ASSERT_TRUE(storage->FindSession("digest-a"));
    EXPECT_EQ(storage->FindSession("digest-a")->playerId, "P1");
    EXPECT_EQ(storage->FindSession("digest-a")->expiresAt, 1000);
    EXPECT_FALSE(storage->FindSession("digest-c"));

    // The cut-off is inclusive: digest-a expires at exactly 1000 and goes, digest-b expires at
    // 2000 and stays.
    storage->DeleteExpired(1000);
    EXPECT_FALSE(storage->FindSession("digest-a"));
    EXPECT_TRUE(storage->FindSession("digest-b"));
    storage->DeleteSession("digest-b");
    EXPECT_FALSE(storage->FindSession("digest-b"));
}

TEST_P(StorageTest, UserDataIsKeptPerPlayerAndReplacedByKey) {
    storage->FindOrCreateAccount("social", "ann", "P1", true, 0);
    storage->FindOrCreateAccount("social", "bo", "P2", true, 0);
    EXPECT_TRUE(storage->GetUserData("P1").empty());

    storage->SetUserData("P1", {{"PlayerData", "first"}, {"Other", "x"}}, 10);
    // A write touches only the keys it names. PlayerData becomes "second" with time 20, while
    // Other keeps "x" from the write before, so P1 ends with two entries and not one.
    storage->SetUserData("P1", {{"PlayerData", "second"}}, 20);
    storage->SetUserData("P2", {{"PlayerData", "theirs"}}, 30);

    const auto mine = storage->GetUserData("P1");
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine.at("PlayerData").value, "second");
    EXPECT_EQ(mine.at("PlayerData").updatedAt, 20);
    EXPECT_EQ(mine.at("Other").value, "x");
    EXPECT_EQ(storage->GetUserData("P2").at("PlayerData").value, "theirs");
}

TEST_P(StorageTest, TextWithSqlMetacharactersIsStoredAsItIs) {
    // Quotes, comment marks, a backslash, LIKE wildcards, multi-byte text and a 64 KiB value: each
    // must come back byte for byte from every place it is written to below.
    const std::vector<std::string> texts{
        "'; DROP TABLE accounts; --", "\" OR 1=1 --", "Robert'); DELETE FROM user_data;--", "back\\slash",
        "percent % and _ underscore", "unicode \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xae", std::string(64 * 1024, 'q'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        // The text is the external id here, and a random player id keeps the rounds apart.
        const std::string player = storage->FindOrCreateAccount("social", text, services::NewSecureToken(8), true, 0).playerId;
        storage->SetDisplayName(player, text);
        storage->SetUserData(player, {{"PlayerData", text}}, 1);
        // One EnemyKills row per round, which the row count after the loop depends on.
        storage->UpdateStatistics(player, {{"EnemyKills", 7}});
        storage->SetTitleData("Version", text);
        // Creation is off, so this finds the player only if the text was stored and compared
        // unchanged as an external id.
        EXPECT_EQ(storage->FindOrCreateAccount("social", text, "unused", false, 0).playerId, player);
        EXPECT_EQ(storage->GetDisplayName(player), text);
        EXPECT_EQ(storage->GetUserData(player).at("PlayerData").value, text);
        EXPECT_EQ(storage->GetTitleData().at("Version"), text);
    }
    // Every table is still there and whole.
    EXPECT_EQ(storage->GetLeaderboard("EnemyKills", 0, 100).size(), texts.size());
}

TEST_P(StorageTest, LeaderboardsRankByValueThenByTheEarlierAccount) {
    // P1 and P3 tie at 5, and P1 is created first because the loop follows this order.
    const std::vector<std::pair<std::string, std::int64_t>> players{{"P1", 5}, {"P2", 9}, {"P3", 5}, {"P4", 1}};
    for (const auto& [player, value] : players) {
        storage->FindOrCreateAccount("social", player, player, true, 0);
        storage->SetDisplayName(player, "Name " + player);
        // Coins runs opposite to EnemyKills, so a board that mixed the two statistics would come
        // out in another order.
        storage->UpdateStatistics(player, {{"EnemyKills", value}, {"Coins", -value}});
    }
    // An update replaces the value: P4 goes from 1 to 10, where adding would give 11. The order is
    // now P4 with 10, P2 with 9, then P1 and P3 with 5 each.
    storage->UpdateStatistics("P4", {{"EnemyKills", 10}});

    const auto top = storage->GetLeaderboard("EnemyKills", 0, 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].playerId, "P4");
    EXPECT_EQ(top[0].value, 10);
    EXPECT_EQ(top[1].playerId, "P2");
    EXPECT_EQ(top[2].playerId, "P1");
    EXPECT_EQ(top[2].position, 2);
    EXPECT_EQ(top[2].displayName, "Name P1");

    // Three rows are asked for from offset 3, but only one is left. Its position is 3, counted
    // from zero over the whole board and not within the page.
    const auto next = storage->GetLeaderboard("EnemyKills", 3, 3);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].playerId, "P3");
    EXPECT_EQ(next[0].position, 3);
    EXPECT_EQ(storage->GetStatistics("P4").at("EnemyKills"), 10);
    EXPECT_TRUE(storage->GetLeaderboard("Rescues", 0, 10).empty());
}

TEST_P(StorageTest, SocialTokensAreFoundUntilDeletedOrExpired) {
    storage->SaveSocialToken("token-a", {"ann", 50});
    storage->SaveSocialToken("token-b", {"bo", 500});
    ASSERT_TRUE(storage->FindSocialToken("token-a"));
    EXPECT_EQ(storage->FindSocialToken("token-a")->userId, "ann");
    // The cut-off 100 lies between the two expiry times, 50 and 500, so only token-a goes.
    storage->DeleteExpired(100);
    EXPECT_FALSE(storage->FindSocialToken("token-a"));
    storage->DeleteSocialToken("token-b");
    EXPECT_FALSE(storage->FindSocialToken("token-b"));
}

TEST_P(StorageTest, AnotherProcessOnTheSameDatabaseSeesEverything) {
    storage->FindOrCreateAccount("social", "ann", "P1", true, 0);
    storage->SaveSession("digest", {"P1", 99});
    storage->SetUserData("P1", {{"PlayerData", "kept"}}, 1);
    auto other = openAgain();
    EXPECT_EQ(other->FindSession("digest")->playerId, "P1");
    EXPECT_EQ(other->GetUserData("P1").at("PlayerData").value, "kept");
    // Proposing P9 through the second storage still gives P1, so the login made through the first
    // is not duplicated.
    EXPECT_EQ(other->FindOrCreateAccount("social", "ann", "P9", true, 0).playerId, "P1");
}

INSTANTIATE_TEST_SUITE_P(BothStorages, StorageTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
