// How a user asks a program about itself, in the way of the platform: on
// Linux a lone "--help" or "--version", under DOS a lone "/?" (which asks
// for the usage; DOS programs show their version in it). Any other command
// line is no such request and goes to the program as before.
#ifndef PLATFORM_HELP_REQUEST_H
#define PLATFORM_HELP_REQUEST_H

enum HelpRequest { kNoHelpRequest, kUsageRequested, kVersionRequested };

// argv[0] is the program; the request must be the one argument after it.
HelpRequest HelpRequestOf(int argc, char** argv);

#endif
