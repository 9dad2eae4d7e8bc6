/*
 * Fills in an effect's numbers from one of four ready-made looks. Whether the effect is playing is
 * left alone, so a look can be changed while it emits.
 */
#include "platform/media/ParticleEffect.h"

namespace bd {

void ParticleEffect::setLook(Look l) {
    look = l;
    // The cases only turn flags on, so without this reset a change from Snow to Rain would keep
    // Snow's glow.
    glow = false;
    aroundCamera = false;
    manyColours = false;
    switch (l) {
        case Look::Rain:
            // With no gravity, a drop falls about 22 metres in its one second of life.
            count = 1200, lifetime = 1.0f;
            area = {50, 0, 50}, velocity = {0, -22, 0}, spread = 1, gravity = 0;
            size = {0.02f, 0.7f, 0.02f}, color = {0.7f, 0.75f, 0.85f, 1};
            aroundCamera = true;
            break;
        case Look::Snow:
            count = 1500, lifetime = 8;
            area = {50, 0, 50}, velocity = {0, -2.2f, 0}, spread = 0.6f, gravity = 0;
            size = {0.09f, 0.09f, 0.09f}, color = {0.97f, 0.97f, 1, 1};
            aroundCamera = true, glow = true;
            break;
        case Look::Confetti:
            count = 300, lifetime = 2.5f;
            area = {2, 0.5f, 2}, velocity = {0, 7, 0}, spread = 4, gravity = 6;
            size = {0.15f, 0.02f, 0.1f}, color = {1, 1, 1, 1};
            manyColours = true, glow = true;
            break;
        case Look::Sparkle:
            count = 60, lifetime = 1.5f;
            area = {1, 0.2f, 1}, velocity = {0, 2.5f, 0}, spread = 1.5f, gravity = 1.5f;
            size = {0.12f, 0.12f, 0.12f}, color = {1, 0.85f, 0.3f, 1};
            glow = true;
            break;
    }
}

}  // namespace bd
