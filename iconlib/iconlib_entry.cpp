/*
 * Turns the command line into one call of a library command and hands its result back as the exit
 * code. Requests for the version or the usage are answered first and give 0; a missing command or
 * an argument that looks like an option then gives the usage and 2. What remains is read by
 * position, and record numbers are told from names by being all digits.
 */
#include "iconlib/iconlib_entry.h"

#include "iconlib/image_writer.h"
#include "iconlib/library_export.h"
#include "iconlib/library_remove.h"
#include "iconlib/library_repair.h"
#include "iconlib/library_report.h"
#include "iconlib/library_show.h"
#include "iconlib/record_numbers.h"
#include "platform/help_request.h"

#include <cstdio>

static const char kVersionLine[] = "Menvox Iconlib for Menvox V4.00\n";

static void WriteUsage(void) {
  fputs(kVersionLine, stdout);
  fputs("To look after Menvox' icon-library:\n\n"
        "ICONLIB LIST [LIB]           one line per record\n"
        "ICONLIB CHECK [LIB]          exit code 0 when the library is sound\n"
        "ICONLIB REPAIR [LIB]         cut a partial record off, into iconlib.tail\n"
        "ICONLIB SHOW [LIB]           the records on the screen\n"
        "ICONLIB EXPORT [LIB] OUT [N...]  records as a .bmp or .png image\n"
        "ICONLIB REMOVE [LIB] N...    take records out, the old library kept\n"
        "                             as iconlib.bak\n\n"
        "LIB is iconlib.xx in the current directory unless given; records\n"
        "are numbered from 1.\n",
        stdout);
  fflush(stdout);
}

// Returns the exit code as well, so that each refusal in IconlibEntry is a single return
// statement.
static int Usage(void) {
  WriteUsage();
  return 2;
}

// Commands are taken in any case, as DOS users type them.
static int IsCommand(const char* given, const char* command) {
  for (; *given != '\0' && *command != '\0'; given++, command++) {
    char c = *given;
    // Only `given` is folded, so `command` must be passed in lower case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *command) return 0;
  }
  // Both must end together, so neither "lis" nor "lists" is taken for "list".
  return *given == '\0' && *command == '\0';
}

// A lone "-" does not count as an option and goes on as an ordinary argument.
static int LooksLikeOption(const char* argument) {
  return argument[0] == '-' && argument[1] != '\0';
}

int IconlibEntry(int argc, char** argv) {
  HelpRequest request = HelpRequestOf(argc, argv);
  if (request == kVersionRequested) {
    fputs(kVersionLine, stdout);
    fflush(stdout);
    return 0;
  }
  if (request == kUsageRequested) {
    WriteUsage();
    return 0;
  }
  if (argc < 2) return Usage();
  // The whole line is looked through before a command runs, so an option in last place still stops
  // everything.
  for (int i = 1; i < argc; i++) {
    if (LooksLikeOption(argv[i])) return Usage();
  }
  const char* command = argv[1];
  char** rest = argv + 2;
  int count = argc - 2;
  if (IsCommand(command, "list") || IsCommand(command, "check") ||
      IsCommand(command, "repair") || IsCommand(command, "show")) {
    if (count > 1) return Usage();
    const char* name = count == 1 ? rest[0] : nullptr;
    if (IsCommand(command, "list")) return ListLibrary(name);
    if (IsCommand(command, "check")) return CheckLibrary(name);
    if (IsCommand(command, "repair")) return RepairLibrary(name);
    return ShowLibrary(name);
  }
  if (IsCommand(command, "export")) {
    // The first name is the image when it ends as one; else the library.
    if (count < 1) return Usage();
    const char* name = nullptr;
    // With "a.bmp 3" the library stays null and a.bmp is the image; with "my.xx a.bmp 3" my.xx is
    // taken off as the library first. A number in first place is not taken as a library and is
    // refused below.
    if (FormatOfName(rest[0]) == kFormatUnknown && !AllDigits(rest[0])) {
      name = rest[0];
      rest++;
      count--;
    }
    if (count < 1 || AllDigits(rest[0])) return Usage();
    return ExportRecords(name, rest[0], rest + 1, count - 1);
  }
  if (IsCommand(command, "remove")) {
    if (count < 1) return Usage();
    const char* name = nullptr;
    if (!AllDigits(rest[0])) {
      name = rest[0];
      rest++;
      count--;
    }
    // A library name without numbers ends here, so removing always needs at least one record
    // named.
    if (count < 1) return Usage();
    return RemoveRecords(name, rest, count);
  }
  return Usage();
}
