#pragma once

#include <QString>

class QWidget;

// The door of the teacher's tools: an entry point asks require() before it opens anything.
namespace TeacherGate {

// True when the teacher's session is open, or was just opened through the prompt (which
// creates the first teacher on a database without any). purpose replaces the prompt's text.
bool require(QWidget *parent, const QString &purpose = QString());

// A window of the teacher's tools: input in it, or in a dialog it owns, is a teacher action
// that keeps the session; it closes when the session ends.
void markTool(QWidget *window);
bool isTool(const QWidget *widget);
// Closes every open window of the tools (and the dialogs they own).
void closeTools();

} // namespace TeacherGate
