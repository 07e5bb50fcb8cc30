// The old radio group's item index over the radio buttons of a group box, in their order.
#pragma once

class QGroupBox;

namespace zolt {

// The index of the checked button, -1 when none is.
int RadioItemIndex(const QGroupBox* group);
// Checks button index, as the old radio group set its item index: an index past the last
// button checks the last one, a negative one none. Tab into the group then lands on the
// checked button.
void SetRadioItemIndex(QGroupBox* group, int index);

}  // namespace zolt
