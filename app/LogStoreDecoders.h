#pragma once

// Installs the analyser log-store reader and the screen loader as the program's decoders for
// ".DAT" files and analyser downloads.
void InstallLogStoreDecoders();
