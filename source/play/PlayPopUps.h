#pragma once
// Which judgement pop-ups a hit shows: the combo word, its digits and the
// rating picture. The play state holds one; by name they are its own fields.
struct PlayPopUps {
    bool showCombo = false;
    bool showComboNum = true;
    bool showRating = true;
};
