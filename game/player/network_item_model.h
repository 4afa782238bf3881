#pragma once
#include <string>

enum class EnumNetworkItemName : int { PlayerInput = 0 };

// One command message on the command bus. Never stored.
struct NetworkItemModel {
    ::EnumNetworkItemName EnumNetworkItemName = ::EnumNetworkItemName::PlayerInput;
    std::string Value;
};

class NetworkItemCreator {
public:
    static NetworkItemModel CreateNetworkItem(::EnumNetworkItemName enumNetworkItemName, std::string value) {
        return {enumNetworkItemName, std::move(value)};
    }
};
