#pragma once

// The two kinds of loading overlay.
enum class EnumLoading {
    LoadingScreen = 0,  // full-screen overlay shown while a scene loads
    LoadingPop = 1,     // small busy indicator shown while an answer is awaited
};

// The enumerator's name, which is also the name the overlay's template bears.
inline const char* EnumLoadingName(EnumLoading kind) {
    switch (kind) {
        case EnumLoading::LoadingScreen: return "LoadingScreen";
        case EnumLoading::LoadingPop: return "LoadingPop";
    }
    return "LoadingScreen";
}
