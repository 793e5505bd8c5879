// TimeText: run times and differences as the HUD and the panels write them.
#pragma once

#include <string>

namespace game::trial {

// mm:ss.cc, rounded to the hundredth: 83.456 -> "01:23.46".
std::string runTimeText(double seconds);
// A split: "-1.23" ahead, "+0.42" behind, "0.00" level at the hundredth.
std::string splitText(double difference);

}  // namespace game::trial
