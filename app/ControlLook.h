#pragma once

#include "app/ControlTable.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace quillon {

// How a control of the window's table is made and looks: its font, its colours, its caption
// fitted to its size.

// The layout was drawn for MS Sans Serif at 12 points; where it is missing, a free family of
// about its width (the metric-compatible Liberation Sans or Arimo), else the system's sans-serif.
QFont ControlFont();

// The text a control shows, without an access-key marker.
QString ShownText(const QWidget& widget);

// Shrinks a control's font, half a point at a time, until its caption fits the control.
void FitCaption(QWidget& widget);

// The colours of a control, back and text, filled behind it.
void SetColours(QWidget& widget, const QColor& back, const QColor& text);
void ApplyColours(QWidget& widget, ControlSpec::Colours colours);

// A control of the table's kind, with its caption, alignment and colours; its place is the
// caller's.
QWidget* CreateControl(const ControlSpec& spec, QWidget* parent);

} // namespace quillon
