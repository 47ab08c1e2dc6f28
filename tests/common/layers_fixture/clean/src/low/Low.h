#pragma once
// A library at the bottom.
int Low();
