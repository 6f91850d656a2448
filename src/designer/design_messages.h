// The messages between a form designer and the controls that use the mouse themselves while they are designed.
#pragma once

namespace pelmora {

/// To the control under a press; LParam is the point. It answers 1 to keep the mouse until the release.
inline constexpr int kDesignHitTest = 0xB01C;
/// To the form in which a control is designed, when the control has changed itself; WParam is the control.
inline constexpr int kDesignModified = 0xB01D;

}  // namespace pelmora
