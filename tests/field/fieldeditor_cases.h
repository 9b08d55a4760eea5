// SPDX-License-Identifier: MIT
#pragma once

// Shared by the editing model's tables. Editing states are written in the notation of
// editornotation.h: "12|3", "1[23]", "1]23[".

#include "editornotation.h"
#include "field/fieldeditor.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace editortest {

constexpr field::EditMode Ins = field::EditMode::Insert;
constexpr field::EditMode Ovr = field::EditMode::Overwrite;

inline field::FieldEditor editorFrom(const char *written)
{
    EXPECT_TRUE(QString::fromUtf8(written).contains(QRegularExpression(QStringLiteral("[|\\]]"))))
        << "no caret in " << written;
    return notation::editor(QString::fromUtf8(written));
}

inline QString notationOf(const field::FieldEditor &editor)
{
    return notation::of(editor);
}

inline const char *modeName(field::EditMode mode)
{
    return mode == Ins ? "insert" : "overwrite";
}

} // namespace editortest
