import { RefreshCw } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvRefresh = lucideDrawing(RefreshCw, "qvRefresh");
