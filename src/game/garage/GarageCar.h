// GarageCar: fits a car built for play with what the garage chose: paint, rim style, suspension
// and tyres, and the upgrades bought.
#pragma once

namespace vehicle {
struct CarParts;
}

namespace game {

struct CarVisual;

// For car `carNumber` (1..10), after the gameplay builder made its physics (`parts`) and its look
// (`visual`, wheel models on parts' controller), before the car is first activated:
// - the body takes the garage's paint and every rim style draws with the garage's shared rim
//   material of that style, with a Rim_selector on each wheel showing the stored style;
// - a suspensionSetting on the car applies the stored suspension and tyre choices;
// - the stored upgrade levels raise the controller's tuning.
void fitGarageChoices(const vehicle::CarParts& parts, const CarVisual& visual, int carNumber);

}  // namespace game
