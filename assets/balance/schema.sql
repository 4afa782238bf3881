-- Quillfire balance database: the tables.
--
-- The game reads every table once at start-up with "SELECT * FROM <table>;" and
-- maps each column to the record field of the same name, so the column names
-- below are part of the file format. Integer columns are read as signed 32-bit
-- integers; a REAL, NULL or out-of-range value is refused when the game loads.
-- The game never writes to this database.
--
-- Rows are read in table order (Id order). Lookups take the first matching row;
-- the UNIQUE constraints make a duplicate key fail the build instead of leaving
-- a second row that nothing ever reads.

-- Item kinds. Name is the spelling of the item's enumeration member
-- (DefaultWeapon, MachineGun, ..., GasMaskFeet); the level tables point at Id.
CREATE TABLE Armory (
    Id      INTEGER PRIMARY KEY,
    Name    TEXT    NOT NULL UNIQUE
);

-- The three level tables share one row shape.
--   ArmoryCost:   weapons and grenades: LevelN (N = 2..5) is the gold price of
--                 upgrading from level N-1 to N; Level1 is not read.
--                 gear: Level2 is the purchase price; the other levels are not read.
--   ArmoryDamage: weapons and grenades: LevelN is the damage of one hit at level N.
--                 gear: Level1 is the life bonus (extra lives while equipped).
--   ArmoryAmmo:   weapons: rounds at level N, -1 for unlimited.
--                 grenades: grenades carried into a stage at level N (always above 0).
--                 gear has no ammunition row.
CREATE TABLE ArmoryCost (
    Id       INTEGER PRIMARY KEY,
    ArmoryId INTEGER NOT NULL UNIQUE,
    Level1   INTEGER NOT NULL,
    Level2   INTEGER NOT NULL,
    Level3   INTEGER NOT NULL,
    Level4   INTEGER NOT NULL,
    Level5   INTEGER NOT NULL
);

CREATE TABLE ArmoryDamage (
    Id       INTEGER PRIMARY KEY,
    ArmoryId INTEGER NOT NULL UNIQUE,
    Level1   INTEGER NOT NULL,
    Level2   INTEGER NOT NULL,
    Level3   INTEGER NOT NULL,
    Level4   INTEGER NOT NULL,
    Level5   INTEGER NOT NULL
);

CREATE TABLE ArmoryAmmo (
    Id       INTEGER PRIMARY KEY,
    ArmoryId INTEGER NOT NULL UNIQUE,
    Level1   INTEGER NOT NULL,
    Level2   INTEGER NOT NULL,
    Level3   INTEGER NOT NULL,
    Level4   INTEGER NOT NULL,
    Level5   INTEGER NOT NULL
);

-- Stage rewards. WorldLevel is the world's digits followed by the stage's
-- (world 2, stage 3 is 23). A won stage pays GoldPerStar for each star: one for
-- finishing, one for killing at least EnemyCount enemies, one for rescuing at
-- least PrisonerCount prisoners.
CREATE TABLE WorldLevelReward (
    Id            INTEGER PRIMARY KEY,
    WorldLevel    INTEGER NOT NULL UNIQUE,
    GoldPerStar   INTEGER NOT NULL,
    EnemyCount    INTEGER NOT NULL,
    PrisonerCount INTEGER NOT NULL
);

-- Daily leaderboard reward: gold for finishing a day at Rank (1 = top) on a board.
CREATE TABLE LeaderboardReward (
    Id     INTEGER PRIMARY KEY,
    Rank   INTEGER NOT NULL UNIQUE,
    Reward INTEGER NOT NULL
);

-- Power-ups. Type: 0 PlusHealth (health points), 1 PlusDamage (damage per hit),
-- 2 PlusLife (lives). Value is what one slotted power-up adds; Cost is its price
-- in gold.
CREATE TABLE Powerup (
    Id          INTEGER PRIMARY KEY,
    Name        TEXT    NOT NULL,
    Description TEXT    NOT NULL,
    Type        INTEGER NOT NULL UNIQUE,
    Value       INTEGER NOT NULL,
    Cost        INTEGER NOT NULL
);
