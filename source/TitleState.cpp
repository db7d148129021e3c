#include "TitleState.h"

Array<int> TitleState::muteKeys = newArray<int>({48});
Array<int> TitleState::volumeDownKeys = newArray<int>({109, 189});
Array<int> TitleState::volumeUpKeys = newArray<int>({107, 187});

REFLECT_CLASS(TitleState, Object, "TitleState") {
    c.staticField("muteKeys", &TitleState::muteKeys);
    c.staticField("volumeDownKeys", &TitleState::volumeDownKeys);
    c.staticField("volumeUpKeys", &TitleState::volumeUpKeys);
}
