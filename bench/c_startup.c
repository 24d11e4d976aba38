/* A C program that does nothing: what the C library's own start-up and exit
 * cost, linked dynamically, static and as a static PIE (bench/run_vs_cat.py
 * runs them beside the questionnaire). */
int main(void) { return 0; }
