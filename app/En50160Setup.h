#pragma once
// Gives the EN50160 report what it needs of the program: the shared worker Thread, the save
// dialog with the folder remembered under "EN50160", and the program's message boxes.
class En50160Run;
class QWidget;

void SetUpEn50160Run(En50160Run& run, QWidget* dialog);
