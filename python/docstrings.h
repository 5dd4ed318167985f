#pragma once

#include <string>

namespace kalvestro::python {

// A function's docstring in numpy's layout, its sections given apart: the keyword arguments every
// ufunc takes are described once, between the parameters and the result.
struct Docstring {
  const char* summary;     // what it computes, and what the call means, before the parameters
  const char* parameters;  // one entry for each argument the function takes
  const char* returns;     // what the result means, in lines indented as numpy indents them
  const char* seeAlso;     // may be empty
  const char* examples;
};

// The whole text, as ufunc.__doc__ shows it after numpy's own first line of the call.
std::string Compose(const Docstring& docstring);

extern const Docstring kThresholdDoc;
extern const Docstring kTailPercentDoc;
extern const Docstring kDetectionIndexDoc;
extern const Docstring kDetectionPercentDoc;
extern const Docstring kRequiredSnrDbDoc;
extern const Docstring kExactTailPercentDoc;
extern const Docstring kExactThresholdDoc;
extern const Docstring kExactDetectionPercentDoc;
extern const Docstring kExactRequiredSnrDbDoc;

}  // namespace kalvestro::python
