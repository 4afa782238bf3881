#pragma once

// What choosing a stage does before it loads, wherever it is chosen (the world map, a direct
// start from the command line): the current world and stage, the gold the menu counts up
// from afterwards, the stage's star conditions, and the end of the tutorial state. A stage
// without star conditions is logged and still chosen.
void ChooseStage(int world, int stage);
