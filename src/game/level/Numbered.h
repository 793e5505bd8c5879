// Numbered: the element of a list for a number counted from 1 (car or level number).
#pragma once

#include <cstddef>
#include <vector>

namespace game {

// The element for a number counted from 1, or nullptr when out of range.
template <typename T>
T* numbered(std::vector<T*>& list, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(number - 1)];
}
template <typename T>
const T* numbered(const std::vector<T>& list, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > list.size()) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(number - 1)];
}

}  // namespace game
