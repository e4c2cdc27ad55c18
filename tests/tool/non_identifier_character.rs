struct €;
