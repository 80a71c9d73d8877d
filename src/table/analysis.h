#pragma once
// The access analysis: every entry is looked up again and the seeks are summarised.
namespace votri {

class Console;
class ResponseTable;
class Speaker;

void AnalyseTable(const ResponseTable& table, Console& console, Speaker& speaker);

}  // namespace votri
