// SPDX-License-Identifier: MIT
// An edit that runs out of memory leaves the field as it was: text, caret, selection and undo
// history, so that the error can be reported and the user goes on where they were. Large
// allocations (those of a whole long text) fail here on demand: this test's malloc() hands
// every request to the C library's, except while a limit is set.

#include "field/fieldeditor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define KELVARIN_OWN_MALLOC 0 // the sanitizer's allocator is the one to keep
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARIN_OWN_MALLOC 0
#endif
#endif
#ifndef KELVARIN_OWN_MALLOC
#define KELVARIN_OWN_MALLOC 1
#endif

namespace {

std::size_t failFrom = 0; // requests of this many bytes or more fail; 0: none

} // namespace

#if KELVARIN_OWN_MALLOC
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_calloc(std::size_t, std::size_t);

void *malloc(std::size_t size)
{
    return failFrom != 0 && size >= failFrom ? nullptr : __libc_malloc(size);
}

void *realloc(void *block, std::size_t size)
{
    return failFrom != 0 && size >= failFrom ? nullptr : __libc_realloc(block, size);
}

void *calloc(std::size_t count, std::size_t size)
{
    return failFrom != 0 && count * size >= failFrom ? nullptr : __libc_calloc(count, size);
}
}
#endif

namespace {

using field::EditMode;
using field::FieldEditor;

// A field of 500,000 digits (1 MB of text), "12" typed into it and the middle half selected:
// some undo history, and a selection to lose.
FieldEditor longField()
{
    FieldEditor editor(QString(500000, QLatin1Char('7')));
    editor.setCaret(0);
    editor.typeText(QStringLiteral("12"), EditMode::Insert);
    editor.select(125000, 375000);
    return editor;
}

struct Edit {
    const char *name;
    bool selection; // the edit starts with the middle half selected, or the caret in the middle
    std::function<void(FieldEditor &)> run;
};

void PrintTo(const Edit &edit, std::ostream *os)
{
    *os << edit.name;
}

class OutOfMemory : public testing::TestWithParam<Edit> {
protected:
    void TearDown() override { failFrom = 0; }
};

TEST_P(OutOfMemory, LeavesTheFieldAsItWas)
{
    if (!KELVARIN_OWN_MALLOC)
        GTEST_SKIP() << "allocations cannot be made to fail under the sanitizer";
    FieldEditor editor = longField();
    if (!GetParam().selection)
        editor.setCaret(250000);
    const FieldEditor before = editor;
    failFrom = 256 * 1024; // any text of a quarter of the field's or more fails
    EXPECT_THROW(GetParam().run(editor), std::bad_alloc);
    failFrom = 0;
    EXPECT_EQ(editor.text(), before.text());
    EXPECT_EQ(editor.caret(), before.caret());
    EXPECT_EQ(editor.anchor(), before.anchor());
    EXPECT_EQ(editor.undoHistory(), before.undoHistory());
    // And it goes on working: undo takes back the typing as before.
    while (editor.canUndo())
        editor.undo(EditMode::Insert);
    EXPECT_EQ(editor.text(), QString(500000, QLatin1Char('7')));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edits, OutOfMemory, testing::Values(
    Edit{"TypedOverTheSelection",  true,  [](FieldEditor &e) { e.typeText(QStringLiteral("5"), EditMode::Insert); }},
    Edit{"TypedOverwriting",       false, [](FieldEditor &e) { e.typeText(QStringLiteral("56"), EditMode::Overwrite); }},
    Edit{"PastedOverTheSelection", true,  [](FieldEditor &e) { e.insertText(QStringLiteral("123"), EditMode::Insert); }},
    Edit{"PastedAtTheCaret",       false, [](FieldEditor &e) { e.insertText(QStringLiteral("9"), EditMode::Insert); }},
    Edit{"Dropped",                true,  [](FieldEditor &e) { e.dropText(10, QStringLiteral("44"), EditMode::Insert); }},
    Edit{"Replaced",               true,  [](FieldEditor &e) { e.replaceRange(3, 9, QStringLiteral("8")); }},
    Edit{"SelectionDeleted",       true,  [](FieldEditor &e) { e.deleteSelection(); }},
    Edit{"Backspace",              false, [](FieldEditor &e) { e.deleteBackward(); }},
    Edit{"Delete",                 false, [](FieldEditor &e) { e.deleteForward(); }},
    Edit{"UndoOfTyping",           false, [](FieldEditor &e) { e.undo(EditMode::Insert); }}
), [](const testing::TestParamInfo<Edit> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
