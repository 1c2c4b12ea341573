// Answers of both protocols that give back what a command said.
#pragma once

// Prints head and text, a command's argument as received: the text's own line
// end ends the line, and one is added when it has none, so that no answer
// runs into the next.
void print_with_argument(const char* head, const char* text);
