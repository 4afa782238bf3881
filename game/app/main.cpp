#include <cstdio>

#include "engine/platform/application_info.h"

int main() {
    std::printf("Quillfire %s\n", engine::ApplicationInfo::version().c_str());
    return 0;
}
