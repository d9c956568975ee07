/*
 * Turns a caught exception into a translated, period-ended message with a class name and a
 * severity flag, and builds the bug-report mail text from such a report and its window context.
 */
#include "app/shell/ErrorReport.h"

#include <new>
#include <stdexcept>

#include "app/translation/ResourceStrings.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {
void EndWithPeriod(std::string& message) {
  if (message.empty() || message.back() != '.') message += '.';
}

}  // namespace

bool DescribeException(std::exception_ptr error, TErrorReport& report) {
  // Cleared first, so the EAbort path returns false with an empty report.
  report = {};
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return false;
  } catch (const EMathError& e) {
    // These three handlers come before Exception's, so whatever they match is marked severe;
    // likewise std::out_of_range must precede std::logic_error, from which it derives.
    report = {e.Message(), e.ClassName(), true};
  } catch (const EListError& e) {
    report = {e.Message(), e.ClassName(), true};
  } catch (const ERangeError& e) {
    report = {e.Message(), e.ClassName(), true};
  } catch (const Exception& e) {
    report = {e.Message(), e.ClassName(), false};
  } catch (const std::bad_alloc&) {
    // Caught before std::exception, from which it derives, so it gets its own message and class
    // name and is not severe.
    report = {"Out of memory", "EOutOfMemory", false};
  } catch (const std::out_of_range& e) {
    report = {e.what(), "EListError", true};
  } catch (const std::logic_error& e) {
    report = {e.what(), "Exception", true};
  } catch (const std::exception& e) {
    report = {e.what(), "Exception", false};
  } catch (...) {
    report = {"Unknown exception", "Exception", true};
  }
  // Translation runs before the period is added, so the lookup sees the message text as raised.
  report.message = TranslatedMessage(report.message);  // the core's messages are in the built-in language
  EndWithPeriod(report.message);
  return true;
}

std::string BugReportBody(const TErrorReport& report, const TBugReportContext& context) {
  const std::string lineBreak = "\n\r";
  return "Application: " + context.program_file + " " + context.version + lineBreak + report.message + lineBreak +
         lineBreak + "Please describe what you did do before the error occurred:" + lineBreak + lineBreak + lineBreak +
         "(You cannot expect a direct reply to this bug report, but it will be used to make the "
         "next version better!)" +
         lineBreak + "Exception class: " + report.class_name + lineBreak + "Caught by: " + context.caught_by +
         lineBreak + "Active form: " + context.active_form + lineBreak;
}

std::string BugReportMailUrl(const TErrorReport& report, const TBugReportContext& context) {
  // Subject and body are percent-encoded, so blanks and the body's line breaks survive inside the
  // URL.
  return std::string("mailto:") + kBugReportAddress + "?subject=" + PercentEncode(kBugReportSubject) +
         "&body=" + PercentEncode(BugReportBody(report, context));
}

}  // namespace pixtrel
