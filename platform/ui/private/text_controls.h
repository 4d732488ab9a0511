#pragma once
// The edit box, the button and the label: controls whose own property is the text they show.

// Registers the three kinds in the table of component kinds.
void RegisterTextControlKinds();
