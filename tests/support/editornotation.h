// SPDX-License-Identifier: MIT
#pragma once

#include "field/fieldeditor.h"

#include <QString>

// A field's editing state in one line: the text with the caret and the selection marked.
//   "12|3"   caret after "12", nothing selected
//   "1[23]"  "23" selected, anchor before it, caret after it
//   "1]23["  "23" selected, caret before it, anchor after it
// Field texts never hold the marks themselves.
namespace notation {

inline QString of(const field::FieldEditor &editor)
{
    QString s = editor.text();
    if (!editor.hasSelection())
        return s.insert(editor.caret(), QLatin1Char('|'));
    const bool caretFirst = editor.caret() < editor.anchor();
    s.insert(editor.selectionEnd(), QLatin1Char(caretFirst ? '[' : ']'));
    s.insert(editor.selectionStart(), QLatin1Char(caretFirst ? ']' : '['));
    return s;
}

// The editor a notation describes; a notation without a caret puts it at the end.
inline field::FieldEditor editor(const QString &written)
{
    QString text;
    qsizetype caret = -1;
    qsizetype anchor = -1;
    for (const QChar c : written) {
        if (c == QLatin1Char('|'))
            caret = anchor = text.size();
        else if (c == QLatin1Char(']'))
            caret = text.size();
        else if (c == QLatin1Char('['))
            anchor = text.size();
        else
            text += c;
    }
    if (caret < 0)
        caret = text.size();
    field::FieldEditor result(text);
    result.select(anchor < 0 ? caret : anchor, caret);
    return result;
}

} // namespace notation
