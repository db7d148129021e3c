#pragma once
// One receptor: the fixed arrow of a lane, shown "static", "pressed" or
// "confirm". Not idle, it takes the lane's colour from ClientPrefs.arrowHSV;
// `resetAnim` counts down to a return to "static".
#include "ColorSwap.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

#include <bit>
#include <cstdint>

class StrumNote : public FlxSprite {
    REFLECT_CLASS_DECL(StrumNote)
public:
    StrumNote(double x, double y, int leData, int player);

    Ref<ColorSwap> colorSwap = make<ColorSwap>();
    double resetAnim = 0;
    int noteData = 0;
    double direction = 90;
    bool downScroll = false;
    bool sustainReduce = true;
    int player = 0;
    Dynamic texture;  // String or null

    void reloadNote();
    Dynamic set_texture(const Dynamic& value);
    void playAnim(const std::string& anim, bool force = false);
    void postAddedToGroup();
    void update(double elapsed) override;

    // The cosine and sine of `direction` (in degrees) for the notes that
    // follow this receptor: worked out again only when `direction` has
    // changed (scripts write it any frame), so every note of a frame shares
    // one pair.
    double directionCos() const {
        if (std::bit_cast<std::uint64_t>(direction) != seenDirection_) seeDirection();
        return directionCos_;
    }
    double directionSin() const {
        if (std::bit_cast<std::uint64_t>(direction) != seenDirection_) seeDirection();
        return directionSin_;
    }

private:
    void seeDirection() const;
    // The bits of the last direction seen (so -0 and each NaN count as changes).
    mutable std::uint64_t seenDirection_ = 0;
    mutable double directionCos_ = 0;
    mutable double directionSin_ = 0;
};
