import { ChartPie } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvChartPie = lucideDrawing(ChartPie, "qvChartPie");
