// ShowroomCardPanel: builds the showroom's card with the name and the bars of the car on display.
#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// Adds the card (child "Card") to the showroom panel `room`, whose price tag is "Price" with its coin "Icon".
void buildShowroomCard(engine::Scene& s, engine::Object& room);

}  // namespace game
