#pragma once
// What the application-wide error handler shows for an exception that reached the event loop,
// and the bug-report mail it can prepare. No widgets here: the shell shows the result.
#include <exception>
#include <string>

namespace pixtrel {

struct TErrorReport {
  std::string message;  // the exception's message in the active language, ending with "."
  std::string class_name;
  bool severe = false;  // programming or arithmetic faults: offer a bug report / termination
};

// Describes the exception; std::exception_ptr may hold our Exception classes, standard
// exceptions or anything else. Returns false for the silent EAbort, which shows nothing.
bool DescribeException(std::exception_ptr error, TErrorReport& report);

struct TBugReportContext {
  std::string program_file;  // program file name
  std::string version;
  std::string caught_by;  // class of the window that caught the exception
  std::string active_form;
};

constexpr const char* kBugReportAddress = "bugs@kestrova.example";
constexpr const char* kBugReportSubject = "Kestrova Bug report";

// Body of the bug-report mail; line breaks are LF followed by CR.
std::string BugReportBody(const TErrorReport& report, const TBugReportContext& context);
// A mailto: URL with address, subject and body, percent-encoded.
std::string BugReportMailUrl(const TErrorReport& report, const TBugReportContext& context);

}  // namespace pixtrel
