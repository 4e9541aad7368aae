#include "tests/datconv/v3_samples.h"

#include <cstdio>
#include <cstring>

#include "datconv/records.h"

namespace {

// Blank-filled, as the version 3 shell writes its text fields.
void SetText(char* field, size_t width, const char* text) {
  memset(field, ' ', width);
  memcpy(field, text, strlen(text) < width ? strlen(text) : width);
}

struct SampleEntry {
  int slot;
  const char* name;
  const char* directory;
  const char* file_name;
  const char* extra_text;
  const char* caps_text;
  unsigned char flags[3];
};

const char* const kTitles[kMenuCount] = {
    "Hoofdmenu", "Tekstverwerking", "Rekenbladen en grafieken", "",
    "Databestanden", "Communicatie", "Hulpprogramma's", "Spelletjes", "", "",
    "", "", "Archief en reservekopieen 1994", "", "", "", "", "", "",
    "Systeembeheer"};

const SampleEntry kEntries[] = {
    {0, "Tekstverwerker", "c:\\tekst", "tekst.exe", "Brieven en verslagen",
     "tekst", {1, 0, 0}},
    {1, "Rekenblad", "C:\\REKEN\\", "REKEN.EXE", "Begroting 1994", "", {1, 0, 1}},
    {2, "Adresboek", "d:\\data\\adres", "adres.exe", "", "adr", {0, 0, 0}},
    {4, "DOS-opdrachtprompt", "", "COMMAND.COM", "Typ EXIT om terug te keren",
     "", {0, 1, 1}},
    {20, "Brief schrijven", "c:\\tekst", "tekst.exe", "/b sjabloon.brf",
     "brief", {1, 0, 0}},
    {21, "Notities", "c:\\tekst\\notities", "kladblok.exe", "", "", {0, 0, 0}},
    {23, "Woordenlijst bijwerken", "c:\\tekst\\lijsten", "woorden.exe",
     "Nederlands en Engels", "", {0, 0, 1}},
    {40, "Kasboek", "c:\\reken\\kasboek", "kasboek.exe", "", "kas", {1, 1, 1}},
    {41, "Grafiek maken", "c:\\reken\\grafiek", "grafiek.exe",
     "Staaf-, lijn- en cirkeldiagram", "", {0, 0, 0}},
    {80, "Klantenbestand", "d:\\data\\klanten", "klant.exe", "", "", {1, 0, 0}},
    {81, "Voorraad", "d:\\data\\voorraad", "voorraad.exe", "Magazijn Utrecht",
     "vrd", {1, 0, 0}},
    {100, "Terminal", "c:\\comm", "term.exe", "COM2 9600 baud", "", {0, 0, 1}},
    {101, "Fax versturen", "c:\\comm\\fax", "fax.exe", "", "fax", {1, 0, 0}},
    {120, "Schijf controleren", "c:\\dos", "chkdsk.exe", "/f", "", {0, 0, 0}},
    {121, "Bestanden zoeken", "c:\\hulp", "zoek.exe", "", "", {0, 0, 0}},
    {125, "Virusscanner", "c:\\hulp\\virus\\scan\\definities\\1994",
     "virscan.exe", "Elke maandag draaien", "scan", {1, 0, 1}},
    {140, "Schaken", "c:\\spel\\schaak", "schaak.exe", "", "", {0, 0, 0}},
    {142, "Patience", "c:\\spel", "kaart.exe", "", "", {0, 0, 0}},
    {240, "Reservekopie maken", "c:\\archief", "backup.exe", "c:\\ a: /s",
     "", {1, 0, 0}},
    {241, "Reservekopie terugzetten", "c:\\archief", "restore.exe", "a: c:\\ /s",
     "", {1, 0, 0}},
    {380, "Configuratie bewerken", "c:\\dos", "edit.com", "c:\\config.sys", "",
     {1, 0, 0}},
    {399, "Geheugen tonen", "c:\\dos", "mem.exe", "/c", "mem", {0, 0, 0}},
};

bool WriteFile(const std::string& path, const unsigned char* bytes,
               size_t length) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = fwrite(bytes, 1, length, file) == length;
  return fclose(file) == 0 && ok;
}

}  // namespace

bool WriteV3Samples(const std::string& directory) {
  static unsigned char main_bytes[kMainV3Length];
  for (int menu = 0; menu < kMenuCount; ++menu) {
    MenuTitleV3 title;
    SetText(title.title, sizeof title.title, kTitles[menu]);
    EncodeMenuTitleV3(&title, main_bytes + menu * kMenuTitleV3Size);
  }

  static unsigned char programs_bytes[kProgramsV3Length];
  for (int slot = 0; slot < kSlotCount; ++slot) {
    ProgramEntryV3 entry;
    SetText(entry.name, sizeof entry.name, "");
    SetText(entry.directory, sizeof entry.directory, "");
    SetText(entry.file_name, sizeof entry.file_name, "");
    memset(entry.skipped_block, ' ', sizeof entry.skipped_block);
    SetText(entry.extra_text, sizeof entry.extra_text, "");
    SetText(entry.caps_text, sizeof entry.caps_text, "");
    memset(entry.flag_bytes, 0, sizeof entry.flag_bytes);
    for (const SampleEntry& sample : kEntries) {
      if (sample.slot != slot) continue;
      SetText(entry.name, sizeof entry.name, sample.name);
      SetText(entry.directory, sizeof entry.directory, sample.directory);
      SetText(entry.file_name, sizeof entry.file_name, sample.file_name);
      SetText(entry.extra_text, sizeof entry.extra_text, sample.extra_text);
      SetText(entry.caps_text, sizeof entry.caps_text, sample.caps_text);
      memcpy(entry.flag_bytes, sample.flags, sizeof entry.flag_bytes);
    }
    EncodeProgramEntryV3(&entry, programs_bytes + slot * kProgramEntryV3Size);
  }

  return WriteFile(directory + "/MAIN.XX", main_bytes, sizeof main_bytes) &&
         WriteFile(directory + "/PROGRAMS.XX", programs_bytes,
                   sizeof programs_bytes);
}
