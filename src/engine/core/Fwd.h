// Fwd: declarations of the engine types that headers name by pointer or reference only, so a
// header need not include (or declare again) what it only points at.
#pragma once

namespace engine {
class AudioSource;
class Button;
class Camera;
class Component;
class Engine;
class Image;
class Material;
class Mesh;
class Object;
class Scene;
class Slider;
class Text;
}  // namespace engine
