#include "pixtak/run_options.h"

#include "platform/error_output.h"
#include "platform/standard_input.h"
#include "platform/unseen_screen.h"

#include <cstdio>
#include <cstring>

static const char kOptionsUsage[] =
    "Usage: pixtak FILE\n"
    "       pixtak [--list | --yes] [--entries LIST] [--best] [--library FILE] FILE...\n"
    "  --list          show each image's lines and what an import would do; no window\n"
    "  --yes           import every image as if Y were pressed; no window\n"
    "  --entries LIST  only these entries, counted from 1 (such as 1,3-5)\n"
    "  --best          per file only the image that suits a 32x32 record best\n"
    "  --library FILE  the icon library (default: iconlib.xx here, in any case)\n"
    "  -               an icon file read from standard input\n";

// One line naming the fault (what is a part of it), then the usage.
static OptionsResult Refuse(const char* fault, const char* what) {
  char line[200];
  snprintf(line, sizeof line, "pixtak: %s%s\n", fault, what);
  WriteError(line);
  WriteError(kOptionsUsage);
  return kOptionsRefused;
}

static int ChooseEntries(RunOptions* options, int32_t first, int32_t last) {
  if (options->entry_ranges >= kMaxEntryRanges) return 0;
  options->entries[options->entry_ranges][0] = static_cast<int16_t>(first);
  options->entries[options->entry_ranges][1] = static_cast<int16_t>(last);
  options->entry_ranges++;
  return 1;
}

// A decimal number of 1..kMaxEntryNumber at *text; text moves past it.
static int ReadEntryNumber(const char** text, int32_t* number) {
  const char* at = *text;
  int32_t value = 0;
  if (*at < '0' || *at > '9') return 0;
  while (*at >= '0' && *at <= '9') {
    value = value * 10 + (*at - '0');
    if (value > kMaxEntryNumber) return 0;
    at++;
  }
  if (value < 1) return 0;
  *number = value;
  *text = at;
  return 1;
}

// "N", "N-M" and lists of them separated by commas.
static int ReadEntryList(const char* text, RunOptions* options) {
  options->some_entries = 1;
  for (;;) {
    int32_t first, last;
    if (!ReadEntryNumber(&text, &first)) return 0;
    last = first;
    if (*text == '-') {
      text++;
      if (!ReadEntryNumber(&text, &last) || last < first) return 0;
    }
    if (!ChooseEntries(options, first, last)) return 0;
    if (*text == '\0') return 1;
    if (*text != ',') return 0;
    text++;
  }
}

// The value of an option that takes one: "--name=value" or the next
// argument. 0 when there is none.
static const char* OptionValue(const char* arg, size_t name_length, int argc, char** argv,
                               int* i) {
  if (arg[name_length] == '=') return arg + name_length + 1;
  if (*i + 1 >= argc) return 0;
  *i += 1;
  return argv[*i];
}

static int IsOption(const char* arg, const char* name) {
  size_t length = strlen(name);
  return strncmp(arg, name, length) == 0 && (arg[length] == '\0' || arg[length] == '=');
}

OptionsResult ReadRunOptions(int argc, char** argv, RunOptions* options) {
  memset(options, 0, sizeof *options);
  options->kind = kRunPlain;
  options->files = argv + 1;
  if (!UnseenScreenOffered()) {
    options->file_count = argc > 1 ? argc - 1 : 0;
    return kOptionsRead;
  }
  int list = 0, yes = 0, other = 0, files_only = 0;
  int file_count = 0;
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    // "--help" and "--version" beside other arguments stay the file names
    // they were taken for before the options came.
    if (files_only || arg[0] != '-' || strcmp(arg, "-") == 0 || strcmp(arg, "--help") == 0 ||
        strcmp(arg, "--version") == 0) {
      argv[1 + file_count++] = argv[i];
    } else if (strcmp(arg, "--") == 0) {
      files_only = 1;
    } else if (strcmp(arg, "--list") == 0) {
      list = 1;
    } else if (strcmp(arg, "--yes") == 0) {
      yes = 1;
    } else if (strcmp(arg, "--best") == 0) {
      options->best = 1;
      other = 1;
    } else if (IsOption(arg, "--entries")) {
      const char* value = OptionValue(arg, strlen("--entries"), argc, argv, &i);
      if (value == 0) return Refuse("--entries needs a list of entries", "");
      if (!ReadEntryList(value, options)) return Refuse("not a list of entries: ", value);
      other = 1;
    } else if (IsOption(arg, "--library")) {
      const char* value = OptionValue(arg, strlen("--library"), argc, argv, &i);
      if (value == 0 || value[0] == '\0') return Refuse("--library needs a file name", "");
      options->library = value;
      other = 1;
    } else {
      return Refuse("unknown option ", arg);
    }
  }
  if (list && yes) return Refuse("--list and --yes exclude each other", "");
  if ((list || yes || other) && file_count == 0) return Refuse("no icon file named", "");
  options->file_count = file_count;
  if (list)
    options->kind = kRunList;
  else if (yes)
    options->kind = kRunYes;
  else if (other)
    options->kind = kRunWindow;
  return kOptionsRead;
}

int EntryChosen(const RunOptions* options, int16_t index) {
  if (!options->some_entries) return 1;
  int32_t number = static_cast<int32_t>(index) + 1;
  for (int i = 0; i < options->entry_ranges; i++) {
    if (number >= options->entries[i][0] && number <= options->entries[i][1]) return 1;
  }
  return 0;
}

const char* FileToRead(const char* name, RunKind kind) {
  static char copy[64];
  if (kind == kRunPlain || strcmp(name, "-") != 0) return name;
  // Without a copy the reader is given "-" and says it cannot open it.
  return StandardInputAsFile(copy, sizeof copy) ? copy : name;
}
