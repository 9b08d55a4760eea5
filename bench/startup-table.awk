# SPDX-License-Identifier: MIT
# The Markdown tables of bench/startup.sh, from two CSV files of runs: the rounds that give the
# times and ratios, then the full rounds that give memory and idle figures (may be the same
# file). Variables: rounds (timing rounds), full (full rounds), idle (s), quiet (ms).
function sort(v, n,   i, j, tmp) {
    for (i = 2; i <= n; i++) { tmp = v[i]; for (j = i - 1; j >= 1 && v[j] > tmp; j--) v[j + 1] = v[j]; v[j + 1] = tmp }
}
function median(v, n) { sort(v, n); lo = v[1]; hi = v[n]; return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
# Median over the runs of one program (in the timing file when `timing`, else the full rounds).
function column(name, col, timing,   n, i, v) {
    n = 0
    if (timing) { for (i = 1; i <= trows; i++) if (trow[i, 2] == name) v[++n] = trow[i, col] + 0 }
    else { for (i = 1; i <= frows; i++) if (frow[i, 2] == name) v[++n] = frow[i, col] + 0 }
    return median(v, n)
}
# Median over the timing rounds of kelvarin / ref for one column; `wins` counts rounds at or
# under 1 and `paired` the rounds with both programs; `cilo`, `cihi`: a 95 % confidence interval of the median, from the order statistics
# of the ratios (ranks n/2 -+ 0.98 sqrt(n), from the normal approximation of the binomial).
function ratio(ref, col,   n, r, v, a, b, i, m, d) {
    n = 0; wins = 0
    for (r = 1; r <= rounds; r++) {
        a = b = ""
        for (i = 1; i <= trows; i++) if (trow[i, 1] == r) {
            if (trow[i, 2] == "kelvarin") a = trow[i, col]; else if (trow[i, 2] == ref) b = trow[i, col]
        }
        if (a != "" && b != "" && b + 0 > 0) { v[++n] = a / b; if (a / b <= 1) wins++ }
    }
    m = median(v, n); paired = n
    d = 0.98 * sqrt(n)
    lo_rank = int(n / 2 - d); hi_rank = int(n / 2 + d + 1.999)
    if (lo_rank < 1) lo_rank = 1
    if (hi_rank > n) hi_rank = n
    cilo = v[lo_rank]; cihi = v[hi_rank]
    return m
}
FNR == 1 { file++; next }
file == 1 { trows++; for (c = 1; c <= NF; c++) trow[trows, c] = $c; next }
file == 2 { frows++; for (c = 1; c <= NF; c++) frow[frows, c] = $c }
END {
    print "| program | first paint ms | CPU to first paint ms | settled ms | mapped ms | peak RSS MiB | idle RSS MiB | no field focused: CPU ms/s, wake-ups/s main (all threads) | field focused: CPU ms/s, wake-ups/s main (all threads) |"
    print "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"
    split("kelvarin bare xcalc", names, " ")
    split("Kelvarin|bare Qt window|xcalc", labels, "|")
    for (k = 1; k <= 3; k++) {
        p = names[k]
        paint = column(p, 4, 1); plo = lo; phi = hi
        printf "| %s | %.1f (%.1f-%.1f) | %.1f | %.1f | %.1f | %.1f | %.1f | %.3f, %.2f (%.2f) | %.3f, %.2f (%.2f) |\n", \
            labels[k], paint, plo, phi, column(p, 5, 1), column(p, 6, 1), column(p, 3, 1), \
            column(p, 10) / 1024, column(p, 11) / 1024, \
            column(p, 15), column(p, 16), column(p, 17), column(p, 12), column(p, 13), column(p, 14)
    }
    printf "\nTimes: medians of %d rounds (first paint also min-max); memory and idle: medians of %d full rounds, idle windows of %d s; settled: no DAMAGE for %d ms after.\n", rounds, full, idle, quiet
    print ""
    print "| Kelvarin / reference, median of per-round ratios [95 % confidence interval] | first paint | CPU to first paint | settled |"
    print "| --- | --- | --- | --- |"
    for (k = 2; k <= 3; k++) {
        p = names[k]
        a = ratio(p, 4); wa = wins; la = cilo; ha = cihi; na = paired
        b = ratio(p, 5); wb = wins; lb = cilo; hb = cihi
        c = ratio(p, 6); wc = wins; lc = cilo; hc = cihi
        printf "| Kelvarin / %s | %.3f [%.3f, %.3f] (<= 1 in %d of %d rounds) | %.3f [%.3f, %.3f] (%d of %d) | %.3f [%.3f, %.3f] (%d of %d) |\n", \
            labels[k], a, la, ha, wa, na, b, lb, hb, wb, na, c, lc, hc, wc, na
    }
}
