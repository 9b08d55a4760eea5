// SPDX-License-Identifier: MIT
#pragma once

#include "editornotation.h"
#include "field/fieldeditor.h"
#include "field/tintspinedit.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTestEventList>

// Shared by the field tests.
namespace fieldtest {

// A field with its test hooks open: what it accepted at its last commit, its caret's phase.
class TestSpinEdit : public TIntSpinEdit {
public:
    using TIntSpinEdit::committedValue;
    using TIntSpinEdit::isCaretShown;
    using TIntSpinEdit::TIntSpinEdit;

    // The same hooks on a field the form built (a plain TIntSpinEdit).
    static std::int32_t committedValueOf(const TIntSpinEdit &field)
    {
        return (field.*&TestSpinEdit::committedValue)();
    }
};

// A field's editing state in one line, e.g. "12|3" or "1[23]".
inline QString notationOf(const field::FieldEditor &editor)
{
    return notation::of(editor);
}

// Keystrokes written as text: characters are typed as they stand, a name in braces is one key
// with its modifiers as QKeySequence spells it, e.g. "{End}{Shift+Left}9{Ctrl+V}".
inline QTestEventList keysFrom(const QString &script)
{
    QTestEventList events;
    QString typed;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script.at(i) != QLatin1Char('{')) {
            typed += script.at(i);
            continue;
        }
        if (!typed.isEmpty())
            events.addKeyClicks(typed);
        typed.clear();
        const qsizetype close = script.indexOf(QLatin1Char('}'), i);
        const QString name = script.mid(i + 1, close - i - 1);
        const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
        if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
            qFatal("unknown key name %s", qPrintable(name));
        events.addKeyClick(sequence[0].key(), sequence[0].keyboardModifiers());
        i = close;
    }
    if (!typed.isEmpty())
        events.addKeyClicks(typed);
    return events;
}

// A context menu command by its label without the mnemonic mark, e.g. "Select All".
inline QAction *menuAction(QMenu *menu, const QString &label)
{
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && QString(action->text()).remove(QLatin1Char('&')) == label)
            return action;
    }
    return nullptr;
}

inline QStringList enabledCommands(QMenu *menu)
{
    QStringList labels;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            labels << QString(action->text()).remove(QLatin1Char('&'));
    }
    return labels;
}

} // namespace fieldtest
