// ProfileSandbox: a copy of the profile in memory that stands in for it while a replay plays.
#pragma once

#include "engine/store/KeyValueStore.h"

namespace game {

// Made, it copies every key of the store installed now into memory and installs the copy in its
// place; gone, it puts the player's store back. What a replayed run earns (coins, records,
// attempts) lands in the copy and is dropped: a replay is not the player's run.
class ProfileSandbox {
public:
    ProfileSandbox();
    ~ProfileSandbox();
    ProfileSandbox(const ProfileSandbox&) = delete;
    ProfileSandbox& operator=(const ProfileSandbox&) = delete;

private:
    engine::KeyValueStore* player_ = nullptr;  // nullptr: none was installed
    engine::KeyValueStore copy_{std::filesystem::path()};
};

}  // namespace game
