#include "pixtak/pixtak_entry.h"

#include "pixtak/end_notes.h"
#include "pixtak/fixed_palette.h"
#include "pixtak/icon_question.h"
#include "pixtak/icon_library.h"
#include "pixtak/image_choice.h"
#include "pixtak/import_icon_file.h"
#include "pixtak/message.h"
#include "pixtak/run_options.h"
#include "pixtak/unseen_runs.h"
#include "platform/console.h"
#include "platform/error_output.h"
#include "platform/graphics_kit.h"
#include "platform/help_request.h"
#include "platform/name_case.h"
#include "platform/text_screen.h"
#include "platform/unseen_screen.h"

#include <cstdio>

static const char kLibraryName[] = "iconlib.xx";

static void WriteUsage(void) {
  WriteMessage(kTextVersionLine);
  WriteMessage(kTextUsageLead);
  WriteMessage(kTextUsageCommand);
  WriteMessage(kTextUsageFile);
}

// A help or version request is answered before any graphics operation, so
// that it needs neither an adapter nor a desktop.
static int AnswerHelpRequest(int argc, char** argv) {
  HelpRequest request = HelpRequestOf(argc, argv);
  if (request == kNoHelpRequest) return 0;
  if (request == kVersionRequested)
    WriteMessage(kTextVersionLine);
  else
    WriteUsage();
  return 1;
}

// The library's name as it is on disk: "iconlib.xx" in whatever case one
// entry of the current directory has it, unless --library named it. Two
// spellings are refused, so that neither is added to while the other is
// the one the shell reads. 0 after the refusal on standard error.
// The library sits in the current directory, so its name is one entry's.
static char g_library[256];

static int ChooseLibrary(const RunOptions* options) {
  if (options->library != 0) {
    NameIconLibrary(options->library);
    return 1;
  }
  char other[256];
  char line[600];
  switch (ResolveNameAnyCase(kLibraryName, g_library, sizeof g_library, other, sizeof other)) {
    case NameSpelling::kFound:
      NameIconLibrary(g_library);
      return 1;
    case NameSpelling::kTwoSpellings:
      snprintf(line, sizeof line,
               "pixtak: both %s and %s are here; nothing changed (name one with --library)\n",
               g_library, other);
      break;
    default:
      snprintf(line, sizeof line, "pixtak: the name of %s does not fit\n", kLibraryName);
      break;
  }
  WriteError(line);
  return 0;
}

// The one-file command line reads no other file; it says so where they are.
static void NoteFilesNotRead(const RunOptions* options) {
  if (options->kind != kRunPlain || !UnseenScreenOffered()) return;
  for (int i = 1; i < options->file_count; i++) {
    char line[300];
    snprintf(line, sizeof line,
             "pixtak: %.200s not read: only the first file is imported without options\n",
             options->files[i]);
    WriteError(line);
  }
}

// The window's run: each file in turn on the question screen, to the end
// or to the first failure, which waits for a key.
static int ImportInWindow(const RunOptions* options) {
  if (DetectAdapter() == 0) {
    if (!AdapterAbsenceExplained()) NoteNoAdapter();
    return 1;
  }
  if (VideoMemoryKB() < kMinimumVideoKB) {
    NoteTooLittleVideoMemory(VideoMemoryKB(), kMinimumVideoKB);
    return 1;
  }
  // A break ends the import at its next key wait, with the screen back in
  // text mode and every block given back, rather than where it stands.
  ConsoleCatchBreaks();
  SetMode640x480();
  int16_t result = 0;
  int count = options->kind == kRunPlain ? 1 : options->file_count;
  for (int i = 0; i < count && result == 0; i++) {
    result = ImportIconFile(FileToRead(options->files[i], options->kind));
  }
  // A break has ended the import with result 1 and nothing more to show.
  if (result != 0 && !ConsoleBreakRequested()) {
    DrawText(kModeSet, 0, kBackground, "Press any key...", 10, 460);
    ReadKeyWhenShown();
  }
  SetTextMode();
  WriteKeptEndNote();
  // The failure's message was written in graphics mode; where the return
  // to text mode has cleared it, it is written once more, and on a
  // terminal beside the window it gets its line end.
  if (result != 0) {
    char last[2];
    FormatLastMessage(last, sizeof last);
    if (TextModeLosesOutput())
      WriteLastMessageAgain();
    else if (last[0] != '\0' && OutputIsTerminal())
      fputs("\n", stdout);
  }
  return result;
}

static int Run(const RunOptions* options) {
  NoteFilesNotRead(options);
  ChooseImages(options);
  // The list says what an import would do, so it looks at the same library.
  if (!ChooseLibrary(options)) return 1;
  if (options->kind == kRunList) return ListImages(options);
  if (options->kind == kRunYes) return ImportWithoutWindow(options);
  return ImportInWindow(options);
}

// What a run set up is put back, so that the next run in the same process
// (the tests' runs) starts as the first did.
static void EndRun(void) {
  ChooseImportedImages(0);
  WatchTakenImages(0);
  AnswerQuestionsBy(0);
  HoldMessages(0);
  NameIconLibrary(0);
  UseUnseenScreen(0);
}

int PixtakEntry(int argc, char** argv) {
  if (AnswerHelpRequest(argc, argv)) return 0;
  RunOptions options;
  if (ReadRunOptions(argc, argv, &options) == kOptionsRefused) return 2;
  if (options.file_count == 0) {
    WriteUsage();
    return 1;
  }
  int result = Run(&options);
  EndRun();
  return result;
}
