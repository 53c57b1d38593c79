#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// A content file that cannot be used. The message names the file and, where there is one, the JSON
/// pointer of the fault: "content/Prefabs/Player/Player.json: /components/2/moveSpeed: expected a number".
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
