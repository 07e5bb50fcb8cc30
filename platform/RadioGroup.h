// The old radio group's item index over the radio buttons of a group box, in their order.
#pragma once

class QGroupBox;

namespace zolt {

// The index of the checked button, -1 when none is.
int RadioItemIndex(const QGroupBox* group);
// Checks button index; an index without a button leaves none checked.
void SetRadioItemIndex(QGroupBox* group, int index);

}  // namespace zolt
