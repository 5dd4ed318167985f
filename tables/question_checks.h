#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/question.h"
#include "tables/refusal.h"

namespace kalvestro {

// The rules of a question, one home for every front end: each check refuses (refusal.h) with the
// program's words, the options named as the asker names them.

// How a front end names an option and shows what was given for it.
struct Asker {
  OptionNaming naming = Dashed;
  // The text given for an option, as a refusal quotes it: the bytes typed, or the numbers.
  std::function<std::string(std::string_view option)> text;
};

// The rows of a table of the points: every list given repeats every other. SIZE_MAX past it.
std::size_t RowCount(const PointGrid& points);

// Refuses BW, RC or Si/Ni given beside d.
void CheckBesideIndex(std::string_view option, bool byIndex, const Asker& asker);

// Refuses the first input the command needs that is not given (d stands for BW, RC and Si/Ni
// where the command takes it). roc's depend on its x axis: CheckChart checks them.
void CheckNeeded(Command command, bool byIndex,
                 const std::function<bool(std::string_view option)>& given, const Asker& asker);

// Refuses the first value of an option's list outside its bounds; hint ends the refusal.
void CheckValues(std::string_view option, const std::vector<double>& values, const Asker& asker,
                 const std::string& hint = "");

// Refuses more rows than kMaxRows, naming every list given.
void CheckRowCount(const PointGrid& points, const Asker& asker);

// Refuses BW and RC, or a Si/Ni, that leave every row blank, d past the largest number.
void CheckIndicesFinite(const PointGrid& points, const Asker& asker);

// roc, its axes chosen: checks that it has what its x axis needs, gives p(FA) its default along
// p(FA), and checks that the chart can show the curves asked.
void CheckChart(Question& question, const Asker& asker);

// Every check above, in the program's order, for a question filled without option text: the
// lists as given. Refuses with the first fault.
void CheckQuestion(Question& question, const Asker& asker);

}  // namespace kalvestro
