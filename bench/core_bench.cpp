// SPDX-License-Identifier: MIT
// Speed of the number core on the paths a user triggers: writing the result text, reading a
// field's value, one keystroke through the typing rules, one step of a field.

#include "core/boardfoot.h"
#include "core/fieldvalue.h"
#include "core/separators.h"
#include "field/fieldeditor.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

namespace {

using core::FieldBounds;
using core::Product;
using field::EditMode;
using field::FieldEditor;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// --- the result text: thickness x width x length / 12 written for the result box ---

void BM_ResultText(benchmark::State &state, Product product)
{
    const core::Separators separators; // "." and ","
    state.SetLabel(core::boardFootResultText(product, separators).toStdString());
    for (auto _ : state) {
        QString text = core::boardFootResultText(product, separators);
        benchmark::DoNotOptimize(text);
    }
}
// 0 x anything; 1 x 1 x 1; 99 x 99 x 99; 100 x 100 x 100 (the fields' largest); then products
// only reachable through typed-in out-of-range values: beyond 32 bits and the widest of all.
BENCHMARK_CAPTURE(BM_ResultText, product_0, core::boardFootProduct(0, 100, 100));
BENCHMARK_CAPTURE(BM_ResultText, product_1, core::boardFootProduct(1, 1, 1));
BENCHMARK_CAPTURE(BM_ResultText, product_970299, core::boardFootProduct(99, 99, 99));
BENCHMARK_CAPTURE(BM_ResultText, product_1000000, core::boardFootProduct(100, 100, 100));
BENCHMARK_CAPTURE(BM_ResultText, product_12345000000, core::boardFootProduct(12345, 100000, 10));
BENCHMARK_CAPTURE(BM_ResultText, product_int32max_cubed,
                  core::boardFootProduct(kInt32Max, kInt32Max, kInt32Max));

// --- reading a field's value ---

void BM_ReadFieldValue(benchmark::State &state, const char *latin1)
{
    const QString text = QString::fromLatin1(latin1);
    for (auto _ : state) {
        core::FieldReading reading = core::readFieldValue(text);
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK_CAPTURE(BM_ReadFieldValue, zero, "0");
BENCHMARK_CAPTURE(BM_ReadFieldValue, hundred, "100");
BENCHMARK_CAPTURE(BM_ReadFieldValue, leading_zeros_007, "007");
BENCHMARK_CAPTURE(BM_ReadFieldValue, digits_25_saturated, "1234567890123456789012345");
BENCHMARK_CAPTURE(BM_ReadFieldValue, unreadable_5_minus_3, "5-3");

// --- the editing model ---
// Each iteration works on a fresh copy of a prepared editor, as every keystroke or step starts
// from the field's current state. BM_EditorCopy times that copy alone, to subtract if wanted.

FieldEditor editorWithCaretAtEnd(const char *latin1)
{
    FieldEditor editor(QString::fromLatin1(latin1));
    editor.setCaret(editor.text().size());
    return editor;
}

FieldEditor editorAllSelected(const char *latin1)
{
    FieldEditor editor(QString::fromLatin1(latin1));
    editor.selectAll();
    return editor;
}

void BM_EditorCopy(benchmark::State &state)
{
    const FieldEditor prepared = editorWithCaretAtEnd("10");
    for (auto _ : state) {
        FieldEditor editor = prepared;
        benchmark::DoNotOptimize(editor);
    }
}
BENCHMARK(BM_EditorCopy);

void BM_TypeCharacter(benchmark::State &state, FieldEditor prepared, char c)
{
    const QString typed = QString(QLatin1Char(c));
    bool changed = false;
    for (auto _ : state) {
        FieldEditor editor = prepared;
        changed = editor.typeText(typed, EditMode::Insert).textChanged;
        benchmark::DoNotOptimize(editor);
    }
    state.SetLabel(changed ? "accepted" : "refused");
}
// "10" with the caret at the end, then 0: "100".
BENCHMARK_CAPTURE(BM_TypeCharacter, digit_appended, editorWithCaretAtEnd("10"), '0');
// The whole "25" selected (as the field does on focus), then 7: "7".
BENCHMARK_CAPTURE(BM_TypeCharacter, digit_replaces_selection, editorAllSelected("25"), '7');
// A letter is refused by the typing rules: nothing changes.
BENCHMARK_CAPTURE(BM_TypeCharacter, letter_refused, editorWithCaretAtEnd("10"), 'x');

void BM_Step(benchmark::State &state, FieldEditor prepared, std::int32_t amount)
{
    const FieldBounds bounds{0, 100};
    FieldEditor stepped = prepared;
    stepped.step(amount, bounds);
    state.SetLabel(prepared.text().toStdString() + " -> " + stepped.text().toStdString());
    for (auto _ : state) {
        FieldEditor editor = prepared;
        editor.step(amount, bounds);
        benchmark::DoNotOptimize(editor);
    }
}
// Up by 1, down by 1 from a text with leading zeros, a page up stopping at the bound, and a
// step at the bound (the text is already shown, so it is not written anew).
BENCHMARK_CAPTURE(BM_Step, up_50, editorAllSelected("50"), 1);
BENCHMARK_CAPTURE(BM_Step, down_007, editorAllSelected("007"), -1);
BENCHMARK_CAPTURE(BM_Step, page_up_stops_at_100, editorAllSelected("95"), 10);
BENCHMARK_CAPTURE(BM_Step, up_at_100_unchanged, editorAllSelected("100"), 1);

} // namespace
