"""Hypothesis's settings for the module's tests."""

import hypothesis

# No example database: the tests run from a build folder, and their examples are drawn afresh.
hypothesis.settings.register_profile("kalvestro", database=None, deadline=None, max_examples=60)
hypothesis.settings.load_profile("kalvestro")
