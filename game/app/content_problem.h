#pragma once
#include <string>

// One thing wrong with the packaged content, named by the file that holds it.
struct ContentProblem {
    std::string file;
    std::string message;
};
