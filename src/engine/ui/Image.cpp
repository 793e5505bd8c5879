#include "engine/ui/Image.h"

namespace engine {

void Image::setFillAmount(float fraction) {
    // Written so that NaN lands on 0: a bar fed a bad value shows empty, never garbage.
    fillAmount_ = fraction >= 1.0f ? 1.0f : (fraction > 0.0f ? fraction : 0.0f);
}

}  // namespace engine
