-- Quillfire balance database: the rows.
--
-- Economy at a glance
--   Income. A won stage pays its coins (one gold each) plus GoldPerStar for each
--   of up to three stars. Three stars on every stage of the campaign pay
--   14220 gold, plus roughly 500-800 gold of coins; a first pass at two stars on
--   average earns about 10000. Outside the stages: daily share and daily advert
--   1000 each, invitations 1000 per friend, rating 5000 once, daily leaderboard
--   rewards below, and the gold packs (15000 and up).
--   Spending. Maxing every weapon and grenade costs 27350; the twelve pieces of
--   gear cost 10800; mystery boxes 500 each; a revival 1000.
--   Intent: one pass through the campaign buys a full upgrade line for the
--   weapon and grenade the player favours plus a set of gear; maxing everything
--   takes replays (every win pays again), daily rewards and leaderboards.
--
-- Damage curve
--   Every weapon and grenade gains about 20% damage per level, so level 5 hits
--   about twice as hard as level 1. Enemy health is set on each enemy by the
--   level designers against these numbers: a common foot soldier has about 30
--   health (three default-gun shots at level 1, two at level 4 and up), heavy
--   enemies 80-150, bosses 1500-4000; the first boss, met with the gun a new
--   player starts with, 450 (about forty seconds of fire).
--
-- Upgrade prices
--   Each step costs about 1.6-2x the one before; guns and grenades unlocked in
--   later worlds cost more because the player reaches them with a bigger income
--   (machine gun from world 1, shotgun and Molotov from world 2, grenade launcher
--   and land mine from world 3).

BEGIN TRANSACTION;

-- Item kinds: weapons 1-4, grenades 5-7, head 8-11, body 12-15, arms 16-19,
-- feet 20-23. Each level row below uses the item's Id as its own Id.
INSERT INTO Armory (Id, Name) VALUES
    (1,  'DefaultWeapon'),
    (2,  'MachineGun'),
    (3,  'ShotGun'),
    (4,  'GrenadeLauncher'),
    (5,  'DefaultGrenade'),
    (6,  'Molotov'),
    (7,  'LandMine'),
    (8,  'DefaultHead'),
    (9,  'SummerMaleHead'),
    (10, 'SummerFemaleHead'),
    (11, 'GasMaskHead'),
    (12, 'DefaultBody'),
    (13, 'SummerMaleBody'),
    (14, 'SummerFemaleBody'),
    (15, 'GasMaskBody'),
    (16, 'DefaultArms'),
    (17, 'SummerMaleArms'),
    (18, 'SummerFemaleArms'),
    (19, 'GasMaskArms'),
    (20, 'DefaultFeet'),
    (21, 'SummerMaleFeet'),
    (22, 'SummerFemaleFeet'),
    (23, 'GasMaskFeet');

-- Damage per hit (weapons, grenades) and life bonus in Level1 (gear).
--   Default gun: 0.5 s between shots, unlimited rounds: 20 damage a second at
--     level 1, 40 at level 5.
--   Machine gun: 0.15 s between shots: about 40 a second at level 1, twice the
--     default gun, paid for with ammunition.
--   Shotgun: per pellet; the stage templates fire a spread, so a close shot
--     lands several pellets.
--   Grenade launcher: one shell per 0.7 s with an area blast.
--   Grenades: one blast each; the Molotov hits harder than the default grenade
--     but bursts on first contact; the land mine waits for an enemy and hits
--     hardest.
--   Gear: summer pieces +1 life, gas mask pieces +2 lives. With one piece per
--     slot the bonus reaches +8 lives on top of the stored base lives.
INSERT INTO ArmoryDamage (Id, ArmoryId, Level1, Level2, Level3, Level4, Level5) VALUES
    (1,  1,  10,  12,  14,  17,  20),
    (2,  2,   6,   7,   9,  10,  12),
    (3,  3,  14,  17,  20,  24,  29),
    (4,  4,  35,  42,  50,  60,  72),
    (5,  5,  40,  48,  58,  69,  83),
    (6,  6,  50,  60,  72,  86, 104),
    (7,  7,  80,  96, 115, 138, 166),
    (8,  8,   0,   0,   0,   0,   0),
    (9,  9,   1,   0,   0,   0,   0),
    (10, 10,  1,   0,   0,   0,   0),
    (11, 11,  2,   0,   0,   0,   0),
    (12, 12,  0,   0,   0,   0,   0),
    (13, 13,  1,   0,   0,   0,   0),
    (14, 14,  1,   0,   0,   0,   0),
    (15, 15,  2,   0,   0,   0,   0),
    (16, 16,  0,   0,   0,   0,   0),
    (17, 17,  1,   0,   0,   0,   0),
    (18, 18,  1,   0,   0,   0,   0),
    (19, 19,  2,   0,   0,   0,   0),
    (20, 20,  0,   0,   0,   0,   0),
    (21, 21,  1,   0,   0,   0,   0),
    (22, 22,  1,   0,   0,   0,   0),
    (23, 23,  2,   0,   0,   0,   0);

-- Ammunition: rounds per stage for the guns (-1 unlimited for the default gun
-- at every level), grenades carried for the grenade kinds. A gun that runs dry
-- falls back to the default gun, so the counts are sized to last most of a
-- stage at level 3 and all of one at level 5. Weapon boxes in a stage hand over
-- the same counts (doubled after a rewarded advert).
INSERT INTO ArmoryAmmo (Id, ArmoryId, Level1, Level2, Level3, Level4, Level5) VALUES
    (1, 1,  -1,  -1,  -1,  -1,  -1),
    (2, 2, 120, 150, 180, 210, 250),
    (3, 3,  24,  30,  36,  42,  50),
    (4, 4,  12,  15,  18,  22,  26),
    (5, 5,   3,   4,   5,   6,   7),
    (6, 6,   3,   3,   4,   5,   6),
    (7, 7,   2,   3,   3,   4,   5);

-- Prices. Weapons and grenades: LevelN = price of reaching level N (Level1 is
-- never read and kept 0). Gear: Level2 = purchase price; the default pieces are
-- owned from the start and cost nothing.
--   Full upgrade lines: default gun 2050, machine gun 3150, shotgun 4800,
--   grenade launcher 7000, default grenade 1600, Molotov 3500, land mine 5250.
--   The first steps of the default gun and grenade (150, 100) fit the gold of
--   stage 1-1, so the shop is useful from the first visit.
--   Gear: summer pieces 600 (+1 life), gas mask pieces 1500 (+2 lives).
INSERT INTO ArmoryCost (Id, ArmoryId, Level1, Level2, Level3, Level4, Level5) VALUES
    (1,  1,  0,  150,  300,  600, 1000),
    (2,  2,  0,  250,  500,  900, 1500),
    (3,  3,  0,  400,  800, 1400, 2200),
    (4,  4,  0,  600, 1200, 2000, 3200),
    (5,  5,  0,  100,  250,  450,  800),
    (6,  6,  0,  300,  600, 1000, 1600),
    (7,  7,  0,  450,  900, 1500, 2400),
    (8,  8,  0,    0,    0,    0,    0),
    (9,  9,  0,  600,    0,    0,    0),
    (10, 10, 0,  600,    0,    0,    0),
    (11, 11, 0, 1500,    0,    0,    0),
    (12, 12, 0,    0,    0,    0,    0),
    (13, 13, 0,  600,    0,    0,    0),
    (14, 14, 0,  600,    0,    0,    0),
    (15, 15, 0, 1500,    0,    0,    0),
    (16, 16, 0,    0,    0,    0,    0),
    (17, 17, 0,  600,    0,    0,    0),
    (18, 18, 0,  600,    0,    0,    0),
    (19, 19, 0, 1500,    0,    0,    0),
    (20, 20, 0,    0,    0,    0,    0),
    (21, 21, 0,  600,    0,    0,    0),
    (22, 22, 0,  600,    0,    0,    0),
    (23, 23, 0, 1500,    0,    0,    0);

-- Stage rewards. The stage layouts are built to these assumptions:
--   world 1 stages hold about 15-30 enemies and 3-4 prisoners,
--   world 2 stages about 25-40 enemies and 4-5 prisoners,
--   world 3 stages about 35-50 enemies and 5-6 prisoners;
--   stage 5 of every world is a boss stage with fewer enemies (the boss counts
--   as one kill);
--   stage 4 of worlds 2 and 3 is flown in the chopper or steered in the
--   submarine, which cannot shoot: its enemy target is 0, which gives the star
--   outright.
-- Enemy targets are about 60-80% of a stage's enemies, so the enemy star asks
-- for thorough play but not a full clear; prisoner targets leave one or two
-- prisoners to miss. Gold per star rises through the campaign: world 1 pays
-- 2160 at three stars everywhere, world 2 4320, world 3 7740.
INSERT INTO WorldLevelReward (Id, WorldLevel, GoldPerStar, EnemyCount, PrisonerCount) VALUES
    (1,  11, 100, 10, 2),
    (2,  12, 120, 13, 2),
    (3,  13, 140, 15, 3),
    (4,  14, 160, 18, 3),
    (5,  15, 200,  8, 2),
    (6,  21, 220, 18, 3),
    (7,  22, 250, 22, 3),
    (8,  23, 280, 25, 4),
    (9,  24, 310,  0, 4),
    (10, 25, 380,  8, 3),
    (11, 31, 420, 26, 4),
    (12, 32, 460, 30, 4),
    (13, 33, 500, 34, 5),
    (14, 34, 550,  0, 5),
    (15, 35, 650, 15, 3);

-- Daily leaderboard rewards, per board (kills, rescues, coins), once per day
-- each. The top place is worth a rating reward; tenth place is still worth most
-- of a daily share.
INSERT INTO LeaderboardReward (Id, Rank, Reward) VALUES
    (1,  1,  5000),
    (2,  2,  3500),
    (3,  3,  2500),
    (4,  4,  2000),
    (5,  5,  1600),
    (6,  6,  1300),
    (7,  7,  1100),
    (8,  8,   900),
    (9,  9,   800),
    (10, 10,  700);

-- Power-ups, three slots per stage. Health starts at 3 points per life, so one
-- health power-up is +33%; +3 damage is half again the machine gun's level-1
-- hit and a third of the default gun's. Health and damage come from the mystery
-- box (500 gold), so they are priced like one box; an extra life is worth two.
INSERT INTO Powerup (Id, Name, Description, Type, Value, Cost) VALUES
    (1, 'Plus Health', 'Extra health points for every life in the next stage', 0, 1,  500),
    (2, 'Plus Damage', 'Every shot and blast hits harder in the next stage',   1, 3,  500),
    (3, 'Plus Life',   'An extra life for the next stage',                     2, 1, 1000);

COMMIT;
