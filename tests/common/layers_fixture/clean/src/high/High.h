#pragma once
// A library above low/.
int High();
