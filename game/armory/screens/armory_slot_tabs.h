#pragma once

// The item slot tabs of the shop and of the equipment screen, in this order; each is a scroll
// view whose cards are laid out in rows of three.
struct ArmorySlotTabs {
    static constexpr int WeaponIndex = 0;
    static constexpr int GrenadeIndex = 1;
    static constexpr int HeadIndex = 2;
    static constexpr int BodyIndex = 3;
    static constexpr int ArmsIndex = 4;
    static constexpr int FeetIndex = 5;
    static constexpr int SlotCount = 6;

    // A list's content grows by one row height for every started row of cards.
    static constexpr float ContentRowHeight = 40.0f;
    static constexpr int CardsPerRow = 3;
};
